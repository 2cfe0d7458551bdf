#pragma once
// Thrown by the Brindle helpers when a text that must hold a number (or three of them) does
// not. Callers reading data they do not trust catch it; nothing else in Brindle throws.

#include <stdexcept>
#include <string>

namespace Brindle {

class ParseError : public std::runtime_error {
public:
    explicit ParseError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace Brindle
