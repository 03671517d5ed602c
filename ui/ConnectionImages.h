#pragma once
// The pictures of the connection kinds for lists and combos: 16 x 16, each
// kind once as it is and once greyed (a connection that is not present).

#include <windows.h>

#include <commctrl.h>

#include "util/UniqueHandle.h"

class CConnectionImages {
public:
    CConnectionImages();

    // Null when the pictures are missing (lists then show none).
    HIMAGELIST Get() const { return m_images.get(); }
    // The image of a connection kind (its GetImageIndex), greyed when the
    // connection is not present.
    int IndexOf(int kindImage, bool present) const;

private:
    UniqueImageList m_images;
    int m_count = 0;
};
