#include "web_platform.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>

// Each operation hands over to the page's shell (main.js sets Module.shell). Texts go to the
// page as UTF-8 with their length; the answer of the input box comes back as a C string that
// the core's side frees.

// clang-format off
EM_JS(void, js_set_draw_width, (int pixels), {
    Module.shell.setDrawWidth(pixels);
});
EM_JS(void, js_draw_segment, (float x1, float y1, float x2, float y2, int r, int g, int b), {
    Module.shell.drawSegment(x1, y1, x2, y2, r, g, b);
});
EM_JS(void, js_clear_surface, (), {
    Module.shell.clearSurface();
});
EM_JS(void, js_keep_picture_as_background, (), {
    Module.shell.keepPictureAsBackground();
});
EM_ASYNC_JS(void, js_show_error_message, (const char* text, int textLength, const char* title, int titleLength), {
    await Module.shell.showErrorMessage(UTF8ToString(text, textLength), UTF8ToString(title, titleLength));
});
EM_ASYNC_JS(char*, js_input_box, (const char* prompt, int promptLength, const char* title, int titleLength), {
    const answer = await Module.shell.inputBox(UTF8ToString(prompt, promptLength), UTF8ToString(title, titleLength));
    return allocateUTF8(answer);
});
EM_JS(void, js_set_printer_orientation, (int orientation), {
    Module.shell.setPrinterOrientation(orientation);
});
EM_ASYNC_JS(void, js_print_window, (const char* name, int nameLength, int nameShown), {
    await Module.shell.printWindow(UTF8ToString(name, nameLength), nameShown !== 0);
});
EM_JS(void, js_end_program, (), {
    Module.shell.endProgram();
});
// A record's id and size cross as doubles: ids count up from 1 and stay far below 2^53.
EM_JS(double, js_mark_ink, (double* bytes), {
    const record = Module.shell.markInk();
    HEAPF64[bytes >> 3] = record.bytes;
    return record.id;
});
EM_JS(void, js_exchange_ink, (double id), {
    Module.shell.exchangeInk(id);
});
EM_JS(void, js_forget_ink, (double id), {
    Module.shell.forgetInk(id);
});
// clang-format on

namespace web {

namespace {

int length(std::string_view s) {
    return static_cast<int>(s.size());
}

}  // namespace

void WebPlatform::setDrawWidth(int pixels) {
    js_set_draw_width(pixels);
}

void WebPlatform::drawSegment(float x1, float y1, float x2, float y2, worksheet::Rgb colour) {
    js_draw_segment(x1, y1, x2, y2, colour.r, colour.g, colour.b);
}

void WebPlatform::clearSurface() {
    js_clear_surface();
}

void WebPlatform::keepPictureAsBackground() {
    js_keep_picture_as_background();
}

void WebPlatform::showErrorMessage(std::string_view text, std::string_view title) {
    js_show_error_message(text.data(), length(text), title.data(), length(title));
}

std::string WebPlatform::inputBox(std::string_view prompt, std::string_view title) {
    char* answer = js_input_box(prompt.data(), length(prompt), title.data(), length(title));
    if (answer == nullptr) {
        return {};
    }
    std::string text(answer);
    std::free(answer);
    return text;
}

void WebPlatform::makePage(int orientation) {
    js_set_printer_orientation(orientation);
}

void WebPlatform::sendPage() {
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

worksheet::Platform::InkRecord WebPlatform::markInk() {
    double bytes = 0;
    const double id = js_mark_ink(&bytes);
    return {static_cast<std::uint64_t>(id), static_cast<std::size_t>(bytes)};
}

void WebPlatform::exchangeInk(std::uint64_t id) {
    js_exchange_ink(static_cast<double>(id));
}

void WebPlatform::forgetInk(std::uint64_t id) {
    js_forget_ink(static_cast<double>(id));
}

}  // namespace web
