#pragma once

// The data layer's messages that users see, in Romanian: installs (once) a translator for the
// texts that lib/dataset marks for translation.
void installDataLayerTexts();
