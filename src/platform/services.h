#pragma once
// The services a backend provides beside the display: audio, files, device, game services, analytics,
// the social network, random numbers and the debug log. Each is a small object owned by the Platform;
// the base classes are the local (recording) implementations the headless backend uses as they are.

#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/gameServices.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/socialNetwork.h"
#include "platform/storage.h"
