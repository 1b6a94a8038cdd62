// The browser program: its services, then the game's one start-up sequence. main() returns
// once the first scene is built; the page's animation frames run the game from then on, so
// the services outlive it.
#include <string>
#include <vector>

#include "boot/Boot.h"
#include "engine/platform/web/WebPage.h"
#include "entry/web/WebServices.h"

int main() {
    static const boot::Services services = entry::WebServices();
    return boot::Main(entry::WebArguments(engine::web::WebPage::Query()), services);
}
