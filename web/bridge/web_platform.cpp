#include "web_platform.h"

#include <emscripten.h>

#include <string>

// Each operation hands over to the page's shell (main.js sets Module.shell). Texts go both ways
// as UTF-8 bytes with their length, so that whatever a text holds, a NUL too, arrives whole (a C
// string would end at the NUL). The answer of the input box waits in Module.inputBoxAnswer for the
// core's side to copy it into a string of its own.

// clang-format off
EM_ASYNC_JS(void, js_show_error_message, (const char* text, int textLength, const char* title, int titleLength), {
    const decode = (at, length) => new TextDecoder().decode(HEAPU8.subarray(at, at + length));
    await Module.shell.showErrorMessage(decode(text, textLength), decode(title, titleLength));
});
EM_ASYNC_JS(int, js_input_box, (const char* prompt, int promptLength, const char* title, int titleLength), {
    const decode = (at, length) => new TextDecoder().decode(HEAPU8.subarray(at, at + length));
    const answer = await Module.shell.inputBox(decode(prompt, promptLength), decode(title, titleLength));
    Module.inputBoxAnswer = new TextEncoder().encode(answer);
    return Module.inputBoxAnswer.length;
});
EM_JS(void, js_take_answer, (char* into), {
    HEAPU8.set(Module.inputBoxAnswer, into);
    Module.inputBoxAnswer = null;
});
EM_ASYNC_JS(void, js_print_window, (const char* name, int nameLength, int nameShown), {
    const decode = (at, length) => new TextDecoder().decode(HEAPU8.subarray(at, at + length));
    await Module.shell.printWindow(decode(name, nameLength), nameShown !== 0);
});
EM_JS(void, js_end_program, (), {
    Module.shell.endProgram();
});
// The page copies the record out of the module's memory at once: it is gone after the call.
EM_JS(void, js_keep_work, (const std::uint8_t* bytes, int size), {
    Module.shell.keepWork(HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, js_forget_work, (), {
    Module.shell.forgetWork();
});
// clang-format on

namespace web {

namespace {

int length(std::string_view s) {
    return static_cast<int>(s.size());
}

}  // namespace

void WebPlatform::showErrorMessage(std::string_view text, std::string_view title) {
    js_show_error_message(text.data(), length(text), title.data(), length(title));
}

std::string WebPlatform::inputBox(std::string_view prompt, std::string_view title) {
    const int size = js_input_box(prompt.data(), length(prompt), title.data(), length(title));
    std::string answer(static_cast<std::size_t>(size), '\0');
    js_take_answer(answer.data());
    return answer;
}

void WebPlatform::sendPage(const worksheet::PageRequest&) {
    // The page must not call into the core while the core waits for the print: the name that
    // the page prints comes along.
    const worksheet::TextObject& name = scene_->Label7;
    js_print_window(name.caption.str().data(), length(name.caption.str()),
                    name.visible && !name.caption.empty());
    pageHandedOver_ = true;
}

void WebPlatform::endProgram() {
    js_end_program();
}

void WebPlatform::keepWork(std::vector<std::uint8_t> record) {
    js_keep_work(record.data(), static_cast<int>(record.size()));
}

void WebPlatform::forgetWork() {
    js_forget_work();
}

}  // namespace web
