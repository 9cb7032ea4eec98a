#include "uci/Uci.h"

void UciFrontEnd::handleGo() {}
void UciFrontEnd::handlePosition() {}
void UciFrontEnd::handleSetOption() {}
void UciFrontEnd::handleStop() {}
void UciFrontEnd::handlePonderHit() {}
void UciFrontEnd::handleNewGame() {}
void UciFrontEnd::handlePerft() {}
void UciFrontEnd::handleTest() {}
