// A failed bulk load of a diagram or matrix content, told and taken back.
// A load fails when its call answers -1, when the broker posts an error
// while it runs (a reply or an image that could not be read whole), or when
// a part it made holds a number that is not finite; what it made is then
// destroyed, newest first, so that the content is as it was, and 112149
// names what could not be loaded.
#pragma once

#include <cmath>
#include <initializer_list>
#include <utility>

#include "content/ContentMessages.h"
#include "content/FIComponent.h"
#include "content/FIFileInfo.h"
#include "content/FIObject.h"
#include "foundation/ExceptionHandler.h"
#include "foundation/MessageMark.h"
#include "orb/ORB_proxy.h"

namespace contentSteps {

// The number of a part that is not finite: drawn, it would put "nan" or
// "inf" into every output.
inline constexpr int notFinite = 112321;

// Whether every number of the objects of a kind list is finite; for the
// first that is not, 112321 (the field, the object's identifier) and false.
template <class T>
bool allFieldsFinite(const CVList<T>& objects, std::initializer_list<std::pair<const char*, float T::*>> fields) {
    for (int i = 0; i < objects.count(); ++i)
        for (const auto& [name, field] : fields)
            if (!std::isfinite(objects[i]->*field)) {
                postMessage(ERROR, notFinite) << name << objects[i]->id.text();
                return false;
            }
    return true;
}

// One bulk load into a content, and what the content held before it. A
// reply whose results cannot be read still answers the int it read first,
// and a part whose image cannot be read is still made: the errors the
// broker posts since the start tell both, and such a load did not read
// every record.
class BulkLoad {
public:
    explicit BulkLoad(FIFileInfo& content)
        : content_(content),
          components_(content.components.count()), unattached_(content.unattached.count()) {}

    // Whether the call answered -1 or the broker (or a number that is not
    // finite) has posted an error since the start. Other errors of a load
    // (the metrics of a font the drawable parts measure with) leave what was
    // read whole.
    bool failed(int result = 0) const {
        return result == -1 || start_.anyErrorSince(120) || start_.postedSince(notFinite);
    }

    // Destroys what the load made, newest first, so that the content is
    // what it was before, and posts 112149 after the load's own messages,
    // naming the object by its text, or by its identifier while its image
    // is not there (a server that has just failed is not asked again). -1.
    template <class H> int fail(const H& object) {
        while (content_.components.count() > components_)
            delete content_.components.last();
        while (content_.unattached.count() > unattached_)
            delete content_.unattached.last();
        auto* image = object.proxy();
        postMessage(ERROR, contentMessages::loadFailed)
            << (!image ? String("?") : image->state() == ORB_proxy::loaded ? image->text : image->obid().text());
        return -1;
    }

private:
    FIFileInfo& content_;
    const MessageMark start_;
    int components_;
    int unattached_;
};

} // namespace contentSteps
