/*
 * Builds a card as a five-node aggregate whose single component sits on nodes 1..5. For each sweep
 * point it writes every table entry to that component, as real or integer, from a fixed value or a
 * user value.
 */
#include "ParameterCard/KParameterCard.h"

#include <vector>

KParameterCard::KParameterCard(const char16_t* reference, int userParams, std::span<const KCardWrite> writes)
    : KNLAgregateModelEx1(5, 5, 0),
      m_component(reference, &m_firstComponent, 1, 2, 3, 4, 5),
      m_userParams(userParams),
      m_writes(writes) {}

void KParameterCard::SetComponentParams(const KIndex& point) {
    // Slot 0 stays unused, so the index that a User entry stores selects user[i] directly.
    std::vector<double> user(static_cast<std::size_t>(m_userParams) + 1);
    for (int i = 1; i <= m_userParams; ++i) user[std::size_t(i)] = GetRealParam(i, point);
    for (const KCardWrite& w : m_writes) {
        const bool fixed = w.kind == KCardWrite::Fixed || w.kind == KCardWrite::FixedInt;
        const double value = fixed ? w.value : user[static_cast<std::size_t>(w.value)];
        if (w.kind == KCardWrite::FixedInt || w.kind == KCardWrite::UserInt)
            m_component.SetIntParam(w.index, point, value);
        else
            m_component.SetRealParam(w.index, point, value);
    }
}
