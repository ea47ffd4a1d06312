/*
 * Cuts text into lines and lines into checked fields without copying. Both field overloads go
 * through nextWord, which consumes the front of rest_, and the numeric one hands the value on to
 * parseNumber. The views handed out point into the caller's text, which must outlive them.
 */
#include "core/FieldReader.h"

#include <algorithm>
#include <charconv>

namespace quorvel {

bool parseNumber(std::string_view text, std::int32_t low, std::int32_t high, std::int32_t& out) {
    // Only the form the game writes: no sign but a minus, no leading zero.
    const std::string_view digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
    // A lone "0" passes because its size is 1; "-", "07" and "-0" are refused.
    if (digits.empty() || (digits.front() == '0' && text.size() > 1)) return false;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || value < low || value > high) return false;
    out = value;
    return true;
}

bool nextLine(std::string_view& text, std::string_view& line) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return true;
}

bool FieldReader::nextWord(std::string_view& word) {
    if (failed_) return false;
    if (!first_) {
        if (rest_.empty() || rest_.front() != ' ') return fail();
        rest_.remove_prefix(1);
    }
    first_ = false;
    const std::size_t length = std::min(rest_.find(' '), rest_.size());
    // Zero length means an empty line, a doubled space or a space at the line's end.
    if (length == 0) return fail();
    word = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return true;
}

bool FieldReader::field(std::string_view key, std::string_view& value) {
    std::string_view word;
    if (!nextWord(word)) return false;
    // The size test comes first so that word[key.size()] stays in range.
    if (word.size() <= key.size() || word.substr(0, key.size()) != key || word[key.size()] != '=') return fail();
    value = word.substr(key.size() + 1);
    return true;
}

bool FieldReader::field(std::string_view key, std::int32_t low, std::int32_t high, std::int32_t& out) {
    std::string_view value;
    if (!field(key, value)) return false;
    // A well-formed word with a bad number must also set failed_, hence fail().
    return parseNumber(value, low, high, out) || fail();
}

}  // namespace quorvel
