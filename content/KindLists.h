// The bookkeeping of a content's kind lists, alike for the diagram and the
// matrix. `Content` answers `of` (the content a file info is, or null) and,
// per leaf class, `kindList`, `kindIndex` and `changeList`.
#pragma once

#include "content/FIObject.h"
#include "foundation/CVList.h"

// The change list of the leaf's kind in its content, or null outside one.
template <class Content, class T> CVList<T>* changeListIn(T* leaf) {
    Content* content = Content::of(leaf->fileInfo);
    return content ? &content->changeList(leaf) : nullptr;
}

// A leaf made by a load or as a new object joins its kind list, and its
// change list unless it is unchanged.
template <class Content, class T> void enterContent(T* leaf) {
    if (Content* content = Content::of(leaf->fileInfo)) {
        content->kindList(leaf).append(leaf);
        content->kindIndex(leaf).add(leaf);
        if (leaf->state != 0)
            content->changeList(leaf).append(leaf);
    }
}

// A destroyed leaf leaves both lists; a loaded one leaves its deletion
// record, unless the content is unloading.
template <class Content, class T> void leaveContent(T* leaf) {
    Content* content = Content::of(leaf->fileInfo);
    if (!content)
        return;
    content->kindList(leaf).removeLastOf(leaf);
    content->kindIndex(leaf).remove(leaf);
    if (leaf->state != 0)
        content->changeList(leaf).remove(leaf);
    if (!content->unloading && leaf->state != 1)
        new T(*leaf, FIObject::deletion);
}

// The deletion record enters the change list of the destroyed leaf's content.
template <class Content, class T> void enterRecordIn(T* record, const T& destroyed) {
    if (Content* content = Content::of(destroyed.fileInfo))
        content->changeList(record).append(record);
}
