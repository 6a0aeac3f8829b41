#pragma once
// The simulator's fatal-error exception. It can reach a plug-in out of a call
// into the simulator; the plug-ins catch it and never throw it. Defined once,
// in a shared library that host and plug-ins both link, so that a catch by
// type works across modules.
#include <string>

#include "platform/api.h"

class ZAR_API KFatalErrorExcept {
public:
    explicit KFatalErrorExcept(std::string text);
    KFatalErrorExcept(const KFatalErrorExcept&);
    KFatalErrorExcept& operator=(const KFatalErrorExcept&);
    virtual ~KFatalErrorExcept();
    // The narrow message text.
    virtual const char* GetText() const;

private:
    std::string m_text;
};
