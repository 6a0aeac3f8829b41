/*
 * Derives the interface part of a factory export name from a run-time type name, and binds factory
 * exports from "ele_fact.dll" with a four-byte decorated fallback.
 */
#include "simframe/FactoryExports.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "simframe/HostBinding.h"

void FormatInterfaceName(const char* typeName, char (&buffer)[kInterfaceNameSize]) {
    int status = 0;
    // The demangled copy comes from malloc, so std::free releases it; when status is nonzero the
    // raw name is used as given.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeName, nullptr, nullptr, &status), &std::free);
    const char* name = status == 0 && demangled ? demangled.get() : typeName;
    for (const char* keyword : {"class ", "struct "})
        if (std::strncmp(name, keyword, std::strlen(keyword)) == 0) name += std::strlen(keyword);
    std::snprintf(buffer, sizeof buffer, "%s", name);
}

FARPROC BindFactoryExport(const char* prefix, const char* interfaceName) {
    return BindHostExport("ele_fact.dll", prefix, interfaceName, 4);
}
