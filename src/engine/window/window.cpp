/*
 * Holds what the backends share: size parsing, the stored sizes with their copy in Screen, and the
 * frame schedule.
 */
#include "engine/window/window.h"

#include "engine/window/screen.h"

#include <cstdio>

namespace engine {

// The fourth conversion catches trailing text: "1280x720p" yields 4 instead of 3 and is refused.
// On failure width and height keep their values.
bool ParseWindowSize(const std::string& text, int& width, int& height, std::string* error) {
    int w = 0, h = 0;
    char x = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X') || w < 64 ||
        h < 64 || w > 16384 || h > 16384) {
        if (error) *error = "window size '" + text + "' is not WIDTHxHEIGHT (64..16384 each), e.g. 1280x720";
        return false;
    }
    width = w;
    height = h;
    return true;
}

float Window::PixelScale() const { return m_size.x > 0 ? static_cast<float>(m_drawable.x) / m_size.x : 1.f; }

// The members are set first because PixelScale computes from them.
void Window::SetSizes(glm::ivec2 size, glm::ivec2 drawable) {
    m_size = size;
    m_drawable = drawable;
    Screen::SetSize(m_size.x, m_size.y);
    Screen::SetPixelScale(PixelScale());
}

// With now at 100 ms, due at 110 and a period of 16, it sleeps 10 and sets 126. Counting from due
// rather than now keeps an overlong sleep from shifting later frames.
Window::Pace Window::NextPace(std::chrono::steady_clock::time_point now, std::chrono::steady_clock::time_point due,
                             std::chrono::steady_clock::duration period) {
    if (due.time_since_epoch().count() == 0 || now >= due) return {std::chrono::steady_clock::duration::zero(), now + period};
    return {due - now, due + period};
}

}  // namespace engine
