#pragma once
// The two builds of the framework. The element library (and the device
// plug-ins built like it) carries the library build; Orlek_TRQ4A_50 and
// Orlek_TRQxx carry a later one, which answers the component multiplier
// interface, stops its nonlinear aggregate interfaces at IKNLAgregateModelEx4
// and words one message differently. Each plug-in links exactly one profile
// object (framework/profiles/, chosen by zar_add_plugin), so that both builds
// can live in one process, each in its own module.
struct FrameworkProfile {
    // Components answer IKModelComponentEx2.
    bool componentMultiplierInterface;
    // Nonlinear aggregates answer IKNLAgregateModelEx5 (GetFactor).
    bool aggregateFactorInterface;
    // The box of a component whose element name is unknown (narrow, %S for the name).
    const char* componentNotFoundFormat;
};

const FrameworkProfile& ActiveFrameworkProfile();
