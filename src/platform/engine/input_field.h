#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/input.h"

namespace casino {

class Text;

enum class InputContent { Any, Digits };

// A one-line text entry. A press gives it the keyboard focus; typing inserts at the end,
// Backspace deletes the last character, Enter commits and gives up the focus, as does a
// press elsewhere. Its children "Text" and "Placeholder" show the text and, while empty,
// the hint. A caret blinks after the text while focused.
class InputField : public Component, public PointerHandler, public FocusHandler {
public:
    using Handler = std::function<void(const std::string& text)>;

    const std::string& Value() const { return m_value; }
    // Sets the text without calling the change handlers.
    void SetValue(std::string_view value);
    // The most characters kept (0: no limit). Characters, not bytes.
    void SetCharacterLimit(std::size_t limit) { m_limit = limit; }
    void SetContent(InputContent content) { m_content = content; }
    bool IsInteractable() const override { return m_interactable; }
    void SetInteractable(bool interactable);

    void Focus();
    bool IsFocused() const;
    void AddChangeHandler(Handler handler) { m_changed.push_back(std::move(handler)); }
    // Called when an edit ends: Enter, or the focus lost.
    void AddCommitHandler(Handler handler) { m_committed.push_back(std::move(handler)); }
    // Called when Enter confirms the text, before the focus goes (and the commit
    // handlers run): the player asked for this text, even an empty one.
    void AddSubmitHandler(Handler handler) { m_submitted.push_back(std::move(handler)); }

    void Awake() override;
    void Update(float deltaSeconds) override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEvent& event) override;
    bool OnFocusedKey(Key key) override;
    void OnFocusedText(std::string_view text) override;
    void OnFocusLost() override;

private:
    void Refresh();
    void Commit();

    std::string m_value;
    std::size_t m_limit = 0;
    InputContent m_content = InputContent::Any;
    std::vector<Handler> m_changed;
    std::vector<Handler> m_committed;
    std::vector<Handler> m_submitted;
    std::string m_shown;
    float m_caretClock = 0.0F;
    bool m_caretShown = false;
    bool m_interactable = true;
};

} // namespace casino
