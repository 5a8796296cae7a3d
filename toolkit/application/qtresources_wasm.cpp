// Qt registers some resources of its own in every program, and a page
// downloads each on every first visit. These are ones this window never
// shows: DejaVu Sans and DejaVu Sans Mono whole, every script they cover
// (about a megabyte; the page carries its own DejaVu Sans, cut to Latin),
// and the pictures of the common and macOS styles, standard icons and the
// title bars of docks (about 400 kB). Registering them is left to these
// functions, which register nothing, so that the linker never takes Qt's
// own from its libraries, and their data with them. Were Qt's ever taken
// as well, the link would fail on the names defined twice.

int qInitResources_wasmfonts()
{
    return 1;
}
int qCleanupResources_wasmfonts()
{
    return 1;
}

int qInitResources_qstyle()
{
    return 1;
}
int qCleanupResources_qstyle()
{
    return 1;
}

int qInitResources_qstyle1()
{
    return 1;
}
int qCleanupResources_qstyle1()
{
    return 1;
}
