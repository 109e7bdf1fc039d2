/*
 * Matches a tween by the one field its kind uses; without the empty-text test, an empty id would
 * match every tween that has no text id.
 */
#include "platform/tween/TweenSelector.h"

#include "platform/tween/Tween.h"

namespace platform {

bool TweenSelector::Reaches(const Tween& tween) const {
    const TweenSettings& s = tween.GetSettings();
    switch (kind_) {
    case Kind::All:
        return true;
    case Kind::Id:
        return !id_.empty() && s.id == id_;
    case Kind::Object:
        return object_ != nullptr && (s.idObject.Get() == object_ || s.target.Get() == object_);
    }
    return false;
}

} // namespace platform
