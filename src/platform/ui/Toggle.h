#pragma once
#include "platform/core/Ref.h"
#include "platform/ui/EventList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace eng {

// An on/off control: a click flips it. onValueChanged runs with the new value
// whenever the value changes with notification. The optional check-mark
// graphic is enabled exactly while the toggle is on.
class Toggle : public Selectable {
public:
    Toggle() = default;

    EventList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    // Setting the current value again changes nothing and notifies nobody.
    void setIsOn(bool on, bool notify = true);
    // What a click does; nothing while not interactable.
    void click();

    Graphic* graphic() const { return graphic_.get(); }
    void setGraphic(Graphic* g);

    void onEnable() override;

private:
    void showGraphic();

    bool isOn_ = true;
    Ref<Graphic> graphic_;
};

} // namespace eng
