#pragma once
// The simulator's netlist item transformer, which its netlist writer finds by
// name among the factory records of this interface ("VIZ_TO_APLAC" for the
// APLAC engine). Only its identity is declared here; its operations come with
// the netlist transform.
struct IKItemTransformer {
protected:
    ~IKItemTransformer() = default;
};
