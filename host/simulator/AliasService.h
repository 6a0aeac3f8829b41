#pragma once
// The netlist writer's alias service: elements, by element name, that a
// netlist is to write differently, with the extraction information that
// says how (kind 1: as itself under another name).
#include <functional>
#include <map>
#include <string>

#include "sdk/IKAliasService.h"
#include "sdk/IKExtractorInfo.h"

namespace zar::host {

class HostExtractorInfo final : public IKExtractorInfo {
public:
    HostExtractorInfo(int kind, std::string name) : m_kind(kind), m_name(std::move(name)) {}

    HRESULT GetKind(int* kind) override;
    HRESULT GetIndex(int* index) override;  // -1: no index
    HRESULT GetName(const char** name) override;
    HRESULT Reserved3(int* value) override;
    HRESULT GetOption(int* option) override;                                         // 0
    HRESULT GetRange(int* count, double* first, double* last, int* flags) override;  // no values
    HRESULT GetValues(int* count, const double** values) override;                    // no values

private:
    int m_kind;
    std::string m_name;
};

class AliasService final : public IKAliasService {
public:
    // Gives the element of that name (as its record names it) the information.
    void SetAlias(const std::string& elementName, int kind, const std::string& name);
    // Elements without an alias of their own for which writtenAsItself says
    // so are written as themselves under their own name (kind 1).
    void SetWrittenAsItself(std::function<bool(const std::string& elementName)> writtenAsItself) {
        m_writtenAsItself = std::move(writtenAsItself);
    }

    // Looks the element up by its record's name: S_OK with the information,
    // S_FALSE with null when it has none (or no record).
    HRESULT GetAliasInfo(IKElementAlias* element, IKExtractorInfo** info) override;

private:
    std::map<std::string, HostExtractorInfo> m_infos;
    std::function<bool(const std::string&)> m_writtenAsItself;
};

}  // namespace zar::host
