#pragma once
// One node of a netlist item: a numbered node, or a named node that owns a
// copy of its name.
#include <optional>
#include <string>

class KNetlistNode {
public:
    enum Kind : int { Numbered = 1, Named = 2 };

    // Numbered node 0.
    KNetlistNode() = default;
    // A numbered node.
    explicit KNetlistNode(int number) : m_number(number) {}
    explicit KNetlistNode(const char* name);

    // A named node frees its name; the node number becomes 0.
    void Free();

    int GetKind() const { return m_kind; }
    int GetNumber() const { return m_number; }
    // The name of a named node, else null.
    const char* GetName() const { return m_name ? m_name->c_str() : nullptr; }
    // Bytes of the name with its terminator; 0 without a name.
    int GetNameLength() const { return m_name ? static_cast<int>(m_name->size()) + 1 : 0; }
    int GetExtra() const { return m_extra; }
    // The extra integer that the netlist code keeps with a node.
    void SetExtra(int extra) { m_extra = extra; }

private:
    int m_number = 0;
    std::optional<std::string> m_name;
    int m_extra = 0;
    int m_kind = Numbered;
};
