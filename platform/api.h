#pragma once
// Symbols of the platform and SDK shared libraries are visible to every module;
// everything else in this project is hidden by default.
#define ZAR_API __attribute__((visibility("default")))
