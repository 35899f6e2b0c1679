// karuneo-link: the wizard a person starts, or a calling program with its four-field argument.
#include "db/database.h"
#include "ui/link_app.h"

int main(int argc, char** argv) {
    const int rc = karuneo::ui::RunLinkProgram(argc, argv);
    karuneo::db::ShutdownClientLibrary();
    return rc;
}
