/*
 * Edits one line of text from typed input and keeps the "Text" and "Placeholder" children in step
 * with it. Typing and Backspace change m_value, then call Refresh, then the change handlers, so a
 * handler finds the display already up to date. Focus is not stored here but asked of Input each
 * time, and Update redraws only when the caret has to appear or vanish.
 */
#include "platform/engine/input_field.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text.h"

namespace casino {

namespace {

// Characters of a UTF-8 string (continuation bytes are not counted).
std::size_t CountCharacters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0U) != 0x80U) {
            ++count;
        }
    }
    return count;
}

// Pops bytes until one that is not a continuation byte has gone: "aé" (61 C3 A9) loses A9, then
// C3, and leaves "a".
void PopLastCharacter(std::string& text) {
    while (!text.empty()) {
        const auto last = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((last & 0xC0U) != 0x80U) {
            return;
        }
    }
}

// Seconds for a full blink: the caret shows in the first half and hides in the second.
constexpr float kCaretPeriod = 1.0F;

} // namespace

void InputField::Awake() {
    Object().SetInputBlocking(InputBlocking::Block);
    Refresh();
}

// Takes the text as it is: the character limit and the digit filter apply only to typed text.
void InputField::SetValue(std::string_view value) {
    m_value.assign(value);
    Refresh();
}

void InputField::SetInteractable(bool interactable) {
    m_interactable = interactable;
    if (!interactable && IsFocused()) {
        GetInput().ClearFocus();
    }
}

void InputField::Focus() {
    if (!m_interactable) {
        return;
    }
    GetInput().SetFocus(Object(), *this);
    // Restarts the blink so that the Refresh below shows the caret at once.
    m_caretClock = 0.0F;
    Refresh();
}

bool InputField::IsFocused() const { return GetInput().HasFocus(*this); }

void InputField::Update(float deltaSeconds) {
    const bool focused = IsFocused();
    // Without focus, work goes on only while a caret is still drawn, so that one last Refresh
    // removes it.
    if (!focused && !m_caretShown) {
        return;
    }
    m_caretClock += deltaSeconds;
    // Subtracting keeps the remainder: 0.98 + 0.04 becomes 0.02, and the caret shows again.
    if (m_caretClock >= kCaretPeriod) {
        m_caretClock -= kCaretPeriod;
    }
    const bool show = focused && m_caretClock < kCaretPeriod * 0.5F;
    if (show != m_caretShown) {
        Refresh();
    }
}

void InputField::OnDestroy() {
    // Input keeps a plain pointer to the focused handler, which must not outlast this component.
    if (IsFocused()) {
        GetInput().ClearFocus();
    }
}

void InputField::OnPointerClick(const PointerEvent&) { Focus(); }

// Escape and Tab are reported as unused. Backspace on an empty value counts as used but calls no
// change handler.
bool InputField::OnFocusedKey(Key key) {
    switch (key) {
    case Key::Backspace:
        if (!m_value.empty()) {
            PopLastCharacter(m_value);
            Refresh();
            for (const Handler& handler : m_changed) {
                handler(m_value);
            }
        }
        return true;
    case Key::Enter: {
        // Copies: a submit handler may change the value or the handlers.
        const std::string value = m_value;
        const std::vector<Handler> handlers = m_submitted;
        for (const Handler& handler : handlers) {
            handler(value);
        }
        GetInput().ClearFocus();
        return true;
    }
    default:
        // Letters, digits and space arrive as typed text.
        return key != Key::Escape && key != Key::Tab;
    }
}

void InputField::OnFocusedText(std::string_view text) {
    bool changed = false;
    std::size_t count = CountCharacters(m_value);
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence; substr shortens one that runs past the
        // end of the text.
        if (lead >= 0xF0U) {
            length = 4;
        } else if (lead >= 0xE0U) {
            length = 3;
        } else if (lead >= 0xC0U) {
            length = 2;
        }
        const std::string_view character = text.substr(i, length);
        i += length;
        if (lead < 0x20U) {
            continue;
        }
        if (m_content == InputContent::Digits && (character.size() != 1 || character[0] < '0' || character[0] > '9')) {
            continue;
        }
        // Tested after the filters, so dropped characters use up none of the limit.
        if (m_limit != 0 && count >= m_limit) {
            break;
        }
        m_value.append(character);
        ++count;
        changed = true;
    }
    if (changed) {
        Refresh();
        for (const Handler& handler : m_changed) {
            handler(m_value);
        }
    }
}

void InputField::OnFocusLost() {
    Refresh();
    Commit();
}

void InputField::Commit() {
    // Copies: a commit handler may change the value or the handlers.
    const std::string value = m_value;
    const std::vector<Handler> handlers = m_committed;
    for (const Handler& handler : handlers) {
        handler(value);
    }
}

void InputField::Refresh() {
    const bool focused = GetInput().HasFocus(*this);
    m_caretShown = focused && m_caretClock < kCaretPeriod * 0.5F;
    if (GameObject* textObject = Object().FindChild("Text")) {
        if (auto* text = textObject->GetComponent<Text>()) {
            // The caret is drawn as a bar after the text.
            if (m_caretShown) {
                // Built in a separate string so that the bar never becomes part of m_value.
                m_shown.assign(m_value);
                m_shown.append("|");
                text->SetText(m_shown);
            } else {
                text->SetText(m_value);
            }
        }
    }
    if (GameObject* placeholder = Object().FindChild("Placeholder")) {
        placeholder->SetActive(m_value.empty() && !focused);
    }
}

} // namespace casino
