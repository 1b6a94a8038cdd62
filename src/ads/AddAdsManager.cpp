/*
 * Builds a new object, attaches the banner component and returns the object to the caller.
 */
#include "ads/AddAdsManager.h"

#include "ads/AdsManager.h"
#include "engine/GameObject.h"

namespace ads {

engine::GameObject* AddAdsManager() {
    auto* object = engine::GameObject::Create("AdsManager");
    object->AddComponent<AdsManager>();
    return object;
}

}  // namespace ads
