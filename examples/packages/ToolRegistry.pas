unit ToolRegistry;

{ Puts the demo's components on the component palette. }

interface

procedure Register;

implementation

uses
  Classes, ToolButtons;

procedure Register;
begin
  RegisterComponents('Demo', [TDemoToolButton]);
end;

end.
