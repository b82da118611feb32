/*
 * Builds JSON by appending to one string, with two flags instead of a stack to tell where a comma
 * is due. Callers must pair each begin with its end and follow each key with one value.
 */
#pragma once

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace web {

// A small writer for the JSON that the bridge hands to the page: objects, arrays, numbers,
// booleans and strings of any content (a pupil's name may hold quotes, backslashes and
// control characters).
class JsonWriter {
  public:
    JsonWriter& beginObject() { return open('{'); }
    JsonWriter& endObject() { return close('}'); }
    JsonWriter& beginArray() { return open('['); }
    JsonWriter& endArray() { return close(']'); }

    JsonWriter& key(std::string_view name) {
        separate();
        quoted(name);
        out_ += ':';
        // Set after separate(), so that the value to come gets no comma between it and its colon.
        afterKey_ = true;
        return *this;
    }
    JsonWriter& value(std::string_view text) {
        separate();
        quoted(text);
        return *this;
    }
    // Without this overload a string literal would go to value(bool), since a pointer turns into a
    // bool more readily than into a string_view.
    JsonWriter& value(const char* text) { return value(std::string_view(text)); }
    JsonWriter& value(const std::string& text) { return value(std::string_view(text)); }
    JsonWriter& value(bool b) {
        separate();
        out_ += b ? "true" : "false";
        return *this;
    }
    JsonWriter& value(int n) {
        separate();
        out_ += std::to_string(n);
        return *this;
    }
    // Text that reads back as the same double (17 significant digits); JSON has no infinity.
    JsonWriter& value(double d) {
        separate();
        // NaN is written as null too.
        if (!std::isfinite(d)) {
            out_ += "null";
            return *this;
        }
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.17g", d);
        out_ += buffer;
        return *this;
    }

    const std::string& text() const { return out_; }
    void clear() {
        out_.clear();
        first_ = true;
        afterKey_ = false;
    }

  private:
    JsonWriter& open(char c) {
        separate();
        out_ += c;
        first_ = true;
        return *this;
    }
    // Puts no comma before the bracket, and clears first_ so that whatever follows the closed
    // object or array, even an empty one, gets one.
    JsonWriter& close(char c) {
        out_ += c;
        first_ = false;
        return *this;
    }
    // For {"a":1,"b":2} the key a is first and gets no comma, the 1 follows its key and gets none,
    // and the key b gets one.
    void separate() {
        if (afterKey_) {
            afterKey_ = false;
        } else if (!first_) {
            out_ += ',';
        }
        first_ = false;
    }
    void quoted(std::string_view s) {
        out_ += '"';
        for (const char ch : s) {
            // Where char is signed, the bytes of UTF-8 text above 0x7F would be negative and pass
            // for control characters below.
            const auto c = static_cast<unsigned char>(ch);
            if (c == '"' || c == '\\') {
                out_ += '\\';
                out_ += ch;
            } else if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out_ += buffer;
            } else {
                out_ += ch;
            }
        }
        out_ += '"';
    }

    std::string out_;
    bool first_ = true;
    bool afterKey_ = false;
};

}  // namespace web
