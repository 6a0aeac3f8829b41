#pragma once
// The framework's own run-time errors. Their text is the standard message
// text, copied from the narrow text they are built from.
#include <stdexcept>

class TBaseException : public std::runtime_error {
public:
    explicit TBaseException(const char* text) : std::runtime_error(text ? text : "") {}
};

// A failure while evaluating a model.
class TEvalError : public TBaseException {
public:
    using TBaseException::TBaseException;
};
