#pragma once
// A transistor parameter card: a nonlinear aggregate whose one component, on
// the card's five nodes in order, is a general transistor model; the card
// offers a few user parameters and writes the component's whole model card,
// index by index, each entry a fixed value or one of the user values, real
// or (truncated toward zero) integer. The card tests nothing; the
// component's synthesized switches, after its last model parameter, are not
// written.
#include <span>

#include "Simulate/KNLAgModelComponent.h"
#include "Simulate/KNLAgregateModelEx.h"

struct KCardWrite {
    enum Kind { Fixed, FixedInt, User, UserInt };
    int index;             // the component's parameter, from 1
    const char16_t* name;  // its name in the component's table
    Kind kind;
    double value;  // Fixed: the value; User: the card's parameter index
};

// The entries of a card's table, one per line.
constexpr KCardWrite Fixed(int index, const char16_t* name, double value) {
    return {index, name, KCardWrite::Fixed, value};
}
constexpr KCardWrite FixedInt(int index, const char16_t* name, double value) {
    return {index, name, KCardWrite::FixedInt, value};
}
constexpr KCardWrite User(int index, const char16_t* name, int userParam) {
    return {index, name, KCardWrite::User, double(userParam)};
}
constexpr KCardWrite UserInt(int index, const char16_t* name, int userParam) {
    return {index, name, KCardWrite::UserInt, double(userParam)};
}

class KParameterCard : public KNLAgregateModelEx1 {
public:
    // Reads the card's user parameters 1..n, then writes every entry in order.
    void SetComponentParams(const KIndex& point) override;

protected:
    // reference: "^ELEMENT"; writes: indices 1.. in order.
    KParameterCard(const char16_t* reference, int userParams, std::span<const KCardWrite> writes);

private:
    KNLAgModelComponent m_component;
    int m_userParams;
    std::span<const KCardWrite> m_writes;
};
