// Picking the backend at start-up, in the browser: there is only the page.
#include "platform/startup.h"

#include "platform/web/web_backend.h"

bool OpenPlatform() {
  Backend* backend = OpenWebBackend();
  if (!backend) return false;
  SetBackend(backend);
  return true;
}

std::string NoPlatformMessage() { return "the page could not set up its canvas"; }

bool OpenRenderer(const RenderRequest&, std::string& error) {
  error = "the page renders no animations; run corvalen --render on a computer";
  return false;
}
