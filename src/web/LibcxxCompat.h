#pragma once
// Included first in every file of the browser build. Emscripten's libc++ (18) lacks two C++20
// library pieces the game uses: atomic<shared_ptr> and floating-point from_chars. The page
// runs the game on one thread, so a plain holder does for the first, strtod/strtof for the
// second (they read the same "C" locale forms from_chars does, hexadecimal aside).

#if defined(__EMSCRIPTEN__) && defined(__cplusplus)
#include <version>
#endif
#if defined(__EMSCRIPTEN__) && defined(__cplusplus) && defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 200000

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

namespace std {

template <class T>
struct atomic<shared_ptr<T>> {
    using value_type = shared_ptr<T>;
    atomic() noexcept = default;
    atomic(shared_ptr<T> v) noexcept : v_(std::move(v)) {}
    atomic(const atomic&) = delete;
    atomic& operator=(const atomic&) = delete;

    shared_ptr<T> load(memory_order = memory_order_seq_cst) const noexcept { return v_; }
    operator shared_ptr<T>() const noexcept { return v_; }
    void store(shared_ptr<T> v, memory_order = memory_order_seq_cst) noexcept { v_ = std::move(v); }
    void operator=(shared_ptr<T> v) noexcept { v_ = std::move(v); }
    shared_ptr<T> exchange(shared_ptr<T> v, memory_order = memory_order_seq_cst) noexcept {
        std::swap(v_, v);
        return v;
    }
    bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired, memory_order = memory_order_seq_cst,
                                 memory_order = memory_order_seq_cst) noexcept {
        if (v_ == expected && !v_.owner_before(expected) && !expected.owner_before(v_)) {
            v_ = std::move(desired);
            return true;
        }
        expected = v_;
        return false;
    }
    bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired, memory_order a = memory_order_seq_cst,
                               memory_order b = memory_order_seq_cst) noexcept {
        return compare_exchange_strong(expected, std::move(desired), a, b);
    }
    static constexpr bool is_always_lock_free = false;
    bool is_lock_free() const noexcept { return false; }

private:
    shared_ptr<T> v_;
};

namespace cattery_compat {
template <class F>
from_chars_result FloatFromChars(const char* first, const char* last, F& value, chars_format fmt, F (*conv)(const char*, char**)) {
    // strto* skips leading space and takes "0x", "inf" forms from_chars would not: refuse them.
    if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+') return {first, errc::invalid_argument};
    const char* digits = *first == '-' ? first + 1 : first;
    if (digits != last && *digits == '0' && digits + 1 != last && (digits[1] == 'x' || digits[1] == 'X')) {
        value = digits == first ? F(0) : -F(0);  // "0", then a stop at the x, as from_chars reads it
        return {digits + 1, errc()};
    }
    string s(first, last);
    char* end = nullptr;
    errno = 0;
    F v = conv(s.c_str(), &end);
    if (end == s.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - s.c_str());
    if (fmt == chars_format::fixed) {
        for (const char* p = first; p != stop; ++p) {
            if (*p == 'e' || *p == 'E') return {first, errc::invalid_argument};
        }
    }
    if (errno == ERANGE) return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc()};
}
inline float Strtof(const char* s, char** e) { return std::strtof(s, e); }
inline double Strtod(const char* s, char** e) { return std::strtod(s, e); }
}  // namespace cattery_compat

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return cattery_compat::FloatFromChars(first, last, value, fmt, cattery_compat::Strtod);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return cattery_compat::FloatFromChars(first, last, value, fmt, cattery_compat::Strtof);
}

}  // namespace std

#endif
