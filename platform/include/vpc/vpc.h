#pragma once
// The whole virtual PC.
#include "vpc/clock.h"
#include "vpc/joystick.h"
#include "vpc/keyboard.h"
#include "vpc/lifecycle.h"
#include "vpc/mouse.h"
#include "vpc/pad.h"
#include "vpc/sound.h"
#include "vpc/video.h"
