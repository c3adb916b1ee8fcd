// PLACEHOLDER: to be replaced wholesale by the work on this part of the screen.
#include "client/TfrmProdCombinado.h"

#include "platform/rtl/Exception.h"

void TfrmProdCombinado::PostText(const std::string&, bool, bool) {}
void TfrmProdCombinado::sbt1Click(TObject*) {}
void TfrmProdCombinado::sbtCCdilClick(TObject*) {}
void TfrmProdCombinado::sbtShiftClick(TObject*) {}
void TfrmProdCombinado::sbtCapsLockClick(TObject*) {}
void TfrmProdCombinado::sbtBackSpaceClick(TObject*) {}
void TfrmProdCombinado::sbtLimparClick(TObject*) {}
void TfrmProdCombinado::FormKeyPress(TObject*, unsigned char&) {}
void TfrmProdCombinado::FormKeyDown(TObject*, WORD&, TShiftState) {}
void TfrmProdCombinado::dbgListDestKeyDown(TObject*, WORD&, TShiftState) {}
void TfrmProdCombinado::AtualizaLetras(bool) {}
