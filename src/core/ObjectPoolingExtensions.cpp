/*
 * Forwards a despawn to the object pool and adds nothing.
 */
#include "core/ObjectPoolingExtensions.h"

#include "core/ObjectPooling.h"

void ObjectPoolingExtensions::Despawn(engine::GameObject* myobject) {
    ObjectPooling::Despawn(myobject);
}
