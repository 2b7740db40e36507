#include "platform/services/engine_confirm_sheet.h"

#include "platform/engine/button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/layout.h"
#include "platform/engine/scene.h"

namespace casino {

namespace {

// Holds the answer of one sheet: the first button, the back key, or Cancel when the
// sheet goes away unanswered (a scene teardown), so the store is never left waiting.
class ConfirmSheetController final : public Component {
public:
    explicit ConfirmSheetController(std::function<void(ConfirmAnswer)> answer) : m_answer(std::move(answer)) {}

    void Answer(ConfirmAnswer answer) {
        if (!m_answer) {
            return;
        }
        auto deliver = std::move(m_answer);
        m_answer = nullptr;
        Object().Destroy();
        deliver(answer);
    }

    void OnBackKey() override {
        if (GetEngine().TakeBackKey()) {
            Answer(ConfirmAnswer::Cancel);
        }
    }

    void OnDestroy() override {
        if (m_answer) {
            auto deliver = std::move(m_answer);
            m_answer = nullptr;
            deliver(ConfirmAnswer::Cancel);
        }
    }

private:
    std::function<void(ConfirmAnswer)> m_answer;
};

} // namespace

EngineConfirmSheet::EngineConfirmSheet(Engine& engine) : m_engine(engine) {}

void EngineConfirmSheet::Ask(const std::string& question, std::function<void(ConfirmAnswer)> answer) {
    // One question at a time: a sheet still open is answered Cancel before the new one.
    if (GameObject* open = m_open.Get()) {
        if (auto* controller = open->GetComponent<ConfirmSheetController>()) {
            controller->Answer(ConfirmAnswer::Cancel);
        }
    }
    GameObject& root = m_engine.Scenes().Persistent().Root();
    const auto at = [](Vec2 position, Vec2 size, float depth) {
        Place place;
        place.position = position;
        place.size = size;
        place.depth = depth;
        return place;
    };
    // The overlay covers the canvas and takes every touch, so nothing under it reacts.
    PanelStyle dim;
    dim.fill = Color::Rgb255(0, 0, 0, 170);
    Panel& overlay = AddPanel(root, kObjectName, at({0.0F, 0.0F}, {1920.0F, 1080.0F}, -900.0F), dim);
    GameObject& sheet = overlay.Object();
    sheet.AddComponent<ConfirmSheetController>(std::move(answer));

    PanelStyle card;
    card.fill = Color::Rgb255(250, 250, 252);
    card.cornerRadius = 28.0F;
    card.border = Color::Rgb255(40, 90, 200);
    card.borderWidth = 4.0F;
    AddPanel(sheet, "Panel", at({0.0F, 0.0F}, {1040.0F, 520.0F}, -1.0F), card);

    TextStyle questionStyle;
    // Sized so that a pack's whole question ("Buy Credit pack 6 for US $99.99?") fits one
    // line instead of breaking between the currency and the amount.
    questionStyle.fontSize = 44;
    questionStyle.weight = FontWeight::Bold;
    questionStyle.wrap = TextWrap::Wrap;
    AddText(sheet, "m_questionText", at({0.0F, 100.0F}, {980.0F, 220.0F}, -2.0F), question, questionStyle,
            Color::Rgb255(30, 30, 40));
    // The desktop's store is a stand-in: the buyer is told that nothing real is bought.
    TextStyle noteStyle;
    noteStyle.fontSize = 30;
    AddText(sheet, "m_sandboxText", at({0.0F, -40.0F}, {920.0F, 44.0F}, -2.0F),
            "A sandbox test purchase: nothing is charged.", noteStyle, Color::Rgb255(90, 90, 110));

    ButtonLook buyLook;
    buyLook.caption = "Buy";
    buyLook.fill = Color::Rgb255(30, 140, 70);
    Button& buy = AddButton(sheet, "Button Buy", at({200.0F, -140.0F}, {340.0F, 120.0F}, -2.0F), buyLook);
    ButtonLook cancelLook;
    cancelLook.caption = "Cancel";
    cancelLook.fill = Color::Rgb255(120, 120, 130);
    Button& cancel = AddButton(sheet, "Button Cancel", at({-200.0F, -140.0F}, {340.0F, 120.0F}, -2.0F), cancelLook);
    const ObjectHandle handle = sheet.Handle();
    const auto answerWith = [handle](ConfirmAnswer choice) {
        return [handle, choice](GameObject&) {
            if (GameObject* open = handle.Get()) {
                if (auto* sheetController = open->GetComponent<ConfirmSheetController>()) {
                    sheetController->Answer(choice);
                }
            }
        };
    };
    buy.AddClickHandler(answerWith(ConfirmAnswer::Buy));
    cancel.AddClickHandler(answerWith(ConfirmAnswer::Cancel));
    m_open = handle;
}

} // namespace casino
