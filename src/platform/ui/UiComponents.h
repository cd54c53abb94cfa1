// Registers the UI components that content can name: RectTransform, Canvas, CanvasGroup,
// Image, Text, Button, InputField.
#pragma once

namespace Platform {
void RegisterUiComponents();
}
