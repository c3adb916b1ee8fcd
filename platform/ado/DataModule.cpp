/*
 * Hands the owner to TComponent and leaves all teardown to its destructor.
 */
#include "platform/ado/DataModule.h"

TDataModule::TDataModule(TComponent* owner) : TComponent(owner) {}

TDataModule::~TDataModule() = default;
