/*
 * Builds a named node from a C string (null taken as empty) and frees a node's name.
 */
#include "translat/KNetlistNode.h"

KNetlistNode::KNetlistNode(const char* name) : m_name(std::string(name ? name : "")), m_kind(Named) {}

void KNetlistNode::Free() {
    m_name.reset();
    m_number = 0;
}
