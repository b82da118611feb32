#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace worksheet {

// A caption or a label's text. The characters never change in place: a new text replaces the
// old one whole. Copies share the characters, so that the history's copies of the controls and
// the scene cost no allocation, and two copies of one text compare by a single pointer.
class Text {
  public:
    Text() = default;
    Text(const char* text) : Text(std::string(text)) {}
    Text(std::string_view text) : Text(std::string(text)) {}
    Text(std::string text)
        : chars_(text.empty() ? nullptr : std::make_shared<const std::string>(std::move(text))) {}

    // Sharing is exact: the characters of a text are never written after it is made.
    Text(const Text&) = default;
    Text(Text&&) noexcept = default;
    Text& operator=(const Text& other) {
        // The history puts back whole controls whose texts are mostly the ones already there.
        if (chars_ != other.chars_) {
            chars_ = other.chars_;
        }
        return *this;
    }
    Text& operator=(Text&&) noexcept = default;

    const std::string& str() const { return chars_ ? *chars_ : none(); }
    operator const std::string&() const { return str(); }
    bool empty() const { return str().empty(); }
    std::size_t size() const { return str().size(); }

    friend bool operator==(const Text& a, const Text& b) {
        return a.chars_ == b.chars_ || a.str() == b.str();
    }
    template <typename S>
    requires std::convertible_to<const S&, std::string_view>
    friend bool operator==(const Text& a, const S& b) {
        return std::string_view(a.str()) == std::string_view(b);
    }
    friend std::ostream& operator<<(std::ostream& out, const Text& t) { return out << t.str(); }

  private:
    static const std::string& none() {
        static const std::string nothing;
        return nothing;
    }

    std::shared_ptr<const std::string> chars_;  // null for the empty text
};

}  // namespace worksheet
