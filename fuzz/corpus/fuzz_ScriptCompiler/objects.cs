new GuiControl(MainWindow : BaseProfile, 1, 2) {
   position = "0 0";
   extent[0] = 640;
   new GuiButton() { text = 'tagged' @ "text" NL "line"; };
};
datablock ItemData(Sword : BaseItem) { damage = 1.5e2; datablock = Other; };
%obj.field[%i, %j] = {1, 2, 3};
