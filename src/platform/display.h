#pragma once
// The display list: groups, images, rectangles, text and sprites, with the listeners that touches reach.

#include "platform/affine.h"
#include "platform/displayObject.h"
#include "platform/group.h"
#include "platform/leaves.h"
#include "platform/sprite.h"
#include "platform/textMeasure.h"
