// The page of keys.
#pragma once

void ShowControls();
