// Scene objects, their transforms and their components.
//
// A scene object has a name, a tag, a layer, an own active flag and a
// transform; it holds components, which it owns. A component runs (gets its
// hooks called) only while it is enabled and its object is active in the
// hierarchy. Objects and components are destroyed through the engine
// (Destroy at the end of the frame, DestroyImmediate now).
//
// Each type has its own header (Component.h, LocalValue.h, Transform.h,
// SceneObject.h); this one brings them all.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/LocalValue.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
