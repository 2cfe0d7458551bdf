#include "screens/pfb_PopupText.h"

#include "common/ObjectPooling.h"

void pfb_PopupText::ShowText(engine::Node* _trans) {
    if (!_trans || !ObjectPooling::HasInstance()) return;
    engine::Node* text = ObjectPooling::Instance()->GetPooledObject(kPoolName, node());
    if (!text) {
        engine::Log::Warning("No pooled \"" + kPoolName + "\" to show");
        return;
    }
    // A copy made ahead of time waits under the pool: bring it into this layer.
    if (text->parent() != node()) text->SetParent(node(), false);
    text->SetAsLastSibling();
    text->SetLocalScale({1, 1, 1});
    text->SetPosition(_trans->position());
    text->SetActive(true);
}
