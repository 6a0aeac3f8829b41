#pragma once
// The element name under which a netlist item's transform and default
// values are looked up, as the item transformer and the transform objects
// both form it.
#include <cstddef>
#include <string>

// Lookup names are cut to this many characters.
constexpr std::size_t kMaxLookupNameLength = 264;

// text (null: empty) cut to kMaxLookupNameLength characters.
std::string LookupNameOf(const char* text);

// True when simulator names the HSpice engine, in any letter case (never for null).
bool IsHSpiceTarget(const char* simulator);

// Appends "_L" and the model level truncated to an integer when the level is
// above 0. A level that no 32-bit integer holds (or not a number) adds nothing.
void AppendLevelSuffix(std::string& name, double level);
