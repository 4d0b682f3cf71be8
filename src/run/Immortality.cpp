#include "run/Immortality.h"

#include "platform/engine/Engine.h"
#include "platform/core/GameObject.h"

// The first object to reach its holder stays; the one a scene reload brings
// along becomes the holder's second child and is removed.
void Immortality::onCreate() {
    if (!IsImmortal) return;
    eng::Engine& e = engine();
    eng::GameObject& self = gameObject();
    const std::string holderName = self.name() + "_Holder";
    eng::GameObject* holder = e.find(holderName);
    if (!holder) holder = &e.createObject(holderName);
    self.setParent(holder);
    if (holder->transform().childCount() > 1) e.destroy(holder->transform().child(1)->gameObject());
    e.dontDestroyOnLoad(*holder);
}
