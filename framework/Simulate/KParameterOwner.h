#pragma once
// The object a parameter value belongs to: it hears of the parameter's failed
// reads and gives an on-demand parameter the data it does not hold yet.
class KParameterData;

class KParameterOwner {
public:
    // Gives parameter its data without handing over ownership (through
    // KParameterData::ShareData for a block, SetString for a text,
    // SetDataModel for a parameter list); false when the owner has none.
    virtual bool SupplyData(KParameterData& parameter) = 0;
    // A read of parameter failed for the reason text.
    virtual void ReportError(const KParameterData& parameter, const char* text) = 0;

protected:
    ~KParameterOwner() = default;
};
