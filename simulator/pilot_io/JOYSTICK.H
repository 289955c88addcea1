// Joysticks and other game controllers.
#pragma once

void close_joystick();
