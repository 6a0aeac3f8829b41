#pragma once
// The module whose folder holds the Orlek_TRQ4A_50 plug-in's data files.
inline constexpr const char* kOrlek_TRQ4A_50_Module = "Orlek_TRQ4A_50.dll";
