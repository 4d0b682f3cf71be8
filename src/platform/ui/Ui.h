#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/GuiEvent.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace eng {

class Canvas;
class Engine;
class GameObject;

// One draw recorded by the immediate-mode pass. Rects are in pixels with the
// origin at the top-left corner, y down: `rect` is where the texture or label
// goes (group offsets applied), `clip` the part of the screen it may cover.
struct GuiCommand {
    enum class Kind { Texture, Label };

    Kind kind = Kind::Texture;
    Rect rect;
    Rect clip;
    std::string texture;
    std::string text;
    // Clockwise about the rect's centre.
    float rotationDegrees = 0;
    Color color = Color::white();
};

// One visible element of the retained interface, as the renderer reads it.
// The rect is in screen pixels (origin bottom-left, y up); the colour carries
// the opacity of the groups above.
struct UiDrawItem {
    enum class Kind { Image, Text };

    Kind kind = Kind::Image;
    const GameObject* object = nullptr;
    Rect rect;
    Color color = Color::white();
    int sortOrder = 0;
    // Images.
    std::string sprite;
    float fillAmount = 1;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    // Texts; the font size is in pixels (layout size times the canvas scale).
    std::string text;
    float fontSize = 0;
    Text::Alignment alignment = Text::Alignment::UpperLeft;
    bool bold = false;
    // The text's outline colour, faded with it; clear when it has none.
    Color outline = Color::clear();
};

// The interface toolkit's runtime: press dispatch to the retained elements,
// the immediate-mode pass, and read-only walks for the renderer.
//
// Receivers are elements under an active root canvas that carry an enabled
// Button, Toggle, Slider or PointerHandler; an enabled raycast-target Image
// also takes presses. A press goes to the topmost such element under the
// point (highest canvas sort order, then last in draw order) and from there to
// the nearest element at or above it that carries a control or handler; the
// release goes back to that element, and a click follows when it is released
// over it again.
class Ui {
public:
    explicit Ui(Engine& engine);
    ~Ui();
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    // Dispatches this frame's pointer and touch presses to receivers (frame step 1).
    void processInput();
    // The immediate-mode pass: onGui on every component with this frame's events (frame step 7).
    void guiPass();

    // Root canvases that are active and enabled, in drawing order.
    std::vector<Canvas*> canvases();
    // The receiver a press at a screen position would reach, or nullptr.
    GameObject* receiverAt(Vec2 screenPosition);

    // Scripted presses on a named active receiver, as a finger at its centre
    // would make them. Each returns false (and logs) when there is none.
    // tap = press, release and click at once.
    bool tap(const std::string& objectName);
    // A tap on this receiver at the centre of its rect; false when it is not an active receiver.
    bool tap(GameObject& receiver);

    // Receivers a press at their own centre would reach (on the screen, none covering them),
    // with their screen rects, in draw order. Keyboard and pad focus moves
    // among these.
    struct Reachable {
        GameObject* object;
        Rect rect;
    };
    std::vector<Reachable> reachableReceivers();
    // The element outlined as having the keyboard focus (drawn last, above
    // everything); nullptr for none.
    void setFocusHighlight(GameObject* object, Color color = Color(1.0f, 0.85f, 0.2f, 1));
    GameObject* focusHighlight() const { return focus_.get(); }
    bool press(const std::string& objectName);
    // Ends a press made by press(); clicks when the receiver is still there.
    bool release(const std::string& objectName);

    // Immediate-mode drawing, valid inside onGui. Rects are in pixels, origin
    // top-left, y down, relative to the innermost open group. A group offsets
    // and clips everything drawn inside it; groups nest. Draws are recorded
    // only during the Repaint event.
    void beginGroup(const Rect& rect);
    void endGroup();
    void drawTexture(const Rect& rect, const std::string& texture, float rotationDegrees = 0,
                     Color tint = Color::white());
    void label(const Rect& rect, const std::string& text, Color color = Color::white());
    bool inGuiPass() const { return inGui_; }
    // What the last pass drew, kept until the next pass begins.
    const std::vector<GuiCommand>& guiCommands() const { return commands_; }

    // Every visible image and text, canvas by canvas in sort order, each
    // canvas depth first (children after their parent, later siblings after
    // earlier ones): the order to draw in. The callback must not change the
    // hierarchy.
    void forEachDrawable(const std::function<void(const UiDrawItem&)>& fn);

private:
    Ref<GameObject> focus_;
    Color focusColor_;
    struct WalkState {
        RectLayout layout;
        float alpha = 1;
        bool blocksRaycasts = true;
        int sortOrder = 0;
    };
    using Visitor = std::function<void(GameObject&, const WalkState&)>;
    struct Press {
        Ref<GameObject> object;
        Vec2 pressPosition{0, 0};
    };
    struct GuiGroup {
        Vec2 offset{0, 0};
        Rect clip;
    };

    void walk(const Visitor& visit);
    void walkNode(GameObject& object, const WalkState& parent, bool root, const Visitor& visit);
    GameObject* findReceiver(const std::string& name, Rect* rect);

    void pressAt(int pointerId, Vec2 position);
    void dragAt(int pointerId, Vec2 position);
    void releaseAt(int pointerId, Vec2 position, bool canClick);
    void releaseLost();
    void sendDown(GameObject& target, const PointerEventData& data);
    void sendUp(GameObject& target, const PointerEventData& data);
    void sendClick(GameObject& target, const PointerEventData& data);
    void sendDrag(GameObject& target, Vec2 position);

    void deliver(GuiEvent& event);
    void resetGroups();
    bool checkDrawing(const char* what);

    Engine& engine_;
    std::map<int, Press> presses_;
    // Scripted presses use pointer ids from here down, clear of the mouse and of fingers.
    static constexpr int scriptPointerBase = -1000;
    int nextScriptPointer_ = scriptPointerBase;

    bool inGui_ = false;
    GuiEvent::Type guiType_ = GuiEvent::Repaint;
    std::vector<GuiGroup> groups_;
    std::vector<GuiCommand> commands_;
};

} // namespace eng
