/*
 * Every member is defined out of line here; GetText returns the stored text's buffer, which stays
 * valid only while this exception object lives.
 */
#include "sdk/KFatalErrorExcept.h"

KFatalErrorExcept::KFatalErrorExcept(std::string text) : m_text(std::move(text)) {}
KFatalErrorExcept::KFatalErrorExcept(const KFatalErrorExcept&) = default;
KFatalErrorExcept& KFatalErrorExcept::operator=(const KFatalErrorExcept&) = default;
KFatalErrorExcept::~KFatalErrorExcept() = default;
const char* KFatalErrorExcept::GetText() const { return m_text.c_str(); }
