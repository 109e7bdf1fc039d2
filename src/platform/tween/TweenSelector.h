#pragma once
/// Which tweens a control reaches: all of them, those carrying a text id, or those whose object id or
/// target is a given object. An empty text and a null object reach none.

#include <string>

#include "platform/scene/SceneObject.h"

namespace platform {

class Tween;

class TweenSelector {
public:
    static TweenSelector All() { return TweenSelector(Kind::All, {}, nullptr); }
    static TweenSelector Id(std::string id) { return TweenSelector(Kind::Id, std::move(id), nullptr); }
    static TweenSelector Object(const SceneObject* object) { return TweenSelector(Kind::Object, {}, object); }

    bool Reaches(const Tween& tween) const;

private:
    enum class Kind { All, Id, Object };
    TweenSelector(Kind kind, std::string id, const SceneObject* object)
        : kind_(kind), id_(std::move(id)), object_(object) {}

    Kind kind_;
    std::string id_;
    const SceneObject* object_;
};

} // namespace platform
